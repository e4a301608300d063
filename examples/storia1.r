! storia1.r - un programma può passare il controllo a un altro con CHAIN: il
! secondo parte dal suo inizio e il primo non riprende più. Il nome del
! programma seguente (storia2.r, compilato in STORIA2.BAS) sta in una variabile.
PROGRAM STORIA1
BEGIN
  PRINT("Capitolo 1: c'era una volta un programma.")
  SEGUITO$="STORIA2.BAS"
  PRINT("Si passa a ";SEGUITO$)
  CHAIN(SEGUITO$)
  PRINT("Questa riga non si vede mai.")
END PROGRAM
