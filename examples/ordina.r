! ordina.r - l'ordinamento a bolle di una lista di nomi. Con !$BASE 1 gli
! indici degli array partono da 1; SWAP scambia due elementi.
PROGRAM ORDINA
!$BASE 1
CONST N=5
DIM NOMI$[5]
BEGIN
  FOR I=1 TO N
    READ(NOMI$[I])
  END FOR
  PASSATE=0
  REPEAT
    SCAMBI=0
    FOR I=1 TO N-1
      IF NOMI$[I]>NOMI$[I+1] THEN
        SWAP(NOMI$[I],NOMI$[I+1])
        SCAMBI=SCAMBI+1
      END IF
    END FOR
    PASSATE=PASSATE+1
  UNTIL SCAMBI=0
  PRINT("Ordinati in";PASSATE;"passate:")
  FOR I=1 TO N
    PRINT(I;NOMI$[I])
  END FOR
  DATA("Martina","Luca","Sara","Anna","Giorgio")
END PROGRAM
