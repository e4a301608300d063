! divisioni.r - il blocco EXCEPTION raccoglie gli errori del programma mentre
! gira (qui la divisione per zero e la radice di un numero negativo): stampa il
! numero dell'errore, ERR, e il programma riprende dall'istruzione seguente.
PROGRAM DIVISIONI
EXCEPTION
  PRINT("  (errore";ERR;"intercettato: si continua)")
  CONTA=CONTA+1
END EXCEPTION
BEGIN
  CONTA=0
  FOR I=(4,0,-4) DO
    Q=0
    R=0
    Q=12/I
    R=SQR(I)
    PRINT("12 /";I;"=";Q;"  radice di";I;"=";R)
  END FOR
  PRINT("Errori intercettati:";CONTA)
END PROGRAM
