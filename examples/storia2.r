! storia2.r - il secondo capitolo, che storia1.r avvia con CHAIN; si può anche
! eseguire da solo.
PROGRAM STORIA2
BEGIN
  PRINT("Capitolo 2: ... che ne avviava un altro.")
  PRINT("Fine della storia.")
END PROGRAM
