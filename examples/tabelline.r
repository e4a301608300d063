! tabelline.r - la tavola pitagorica: due FOR uno dentro l'altro e USING,
! che allinea i numeri in colonne. Poi un FOR che conta all'indietro con STEP.
PROGRAM TABELLINE
CONST N=6
BEGIN
  PRINT("Tavola pitagorica fino a";N)
  PRINT()
  FOR R=1 TO N
    FOR C=1 TO N
      USING("####";R*C;)
    END FOR
    PRINT
  END FOR
  PRINT()
  FOR E=8 TO 0 STEP -2
    USING("2 alla ## fa ###";E;2^E)
  END FOR
END PROGRAM
