! indovina.r - indovina il numero in sette tentativi al massimo. RANDOMIZE con
! un seme fisso dà sempre la stessa sequenza di RND; EXIT IF lascia il FOR
! appena il numero è indovinato.
PROGRAM INDOVINA
BEGIN
  RANDOMIZE(2024)
  SEGRETO=INT(RND(1)*100)+1
  PRINT("Ho pensato un numero da 1 a 100.")
  FOR T=1 TO 7
    PRINT("Tentativo";T)
    INPUT(X)
    EXIT IF X=SEGRETO
    IF X<SEGRETO THEN
      PRINT("Troppo basso.")
    ELSE
      PRINT("Troppo alto.")
    END IF
  END FOR
  IF X=SEGRETO THEN
    PRINT("Bravo! Indovinato al tentativo";T)
  ELSE
    PRINT("Peccato, era";SEGRETO)
  END IF
END PROGRAM
