! archivio.r - un archivio ad accesso diretto. FIELD, subito dopo OPEN "R",
! descrive il record: 20 caratteri per il nome, 2 per l'età (un intero) e 8 per
! il peso in kg (un numero in doppia precisione). SEEK sceglie il numero del record
! e la PRINT o la INPUT che lo segue lo scrive o lo legge tutto insieme.
! Alla fine USING scrive un riepilogo in un file di testo.
PROGRAM ARCHIVIO
DIM NOMI$[3],ETA%[3],PESO#[3]
BEGIN
  OPEN("R",1,"ALUNNI.DAT",30)
  FIELD(#1,20,CN$,2,CE$,8,CA$)
  FOR K=1 TO 3
    READ(NOMI$[K],ETA%[K],PESO#[K])
    SEEK(#1,K)
    PRINT(#1,NOMI$[K],ETA%[K],PESO#[K])
  END FOR
  PRINT("Record letti dall'ultimo al primo:")
  FOR K=3 TO 1 STEP -1
    SEEK(#1,K)
    INPUT(#1,N$,E%,P#)
    PRINT(K;LEFT$(N$,8);E%;P#)
  END FOR
  CLOSE(#1)
  ! un riepilogo in un file di testo: USING con il numero del file scrive lì
  OPEN("O",2,"RIEPILOGO.TXT")
  FOR K=1 TO 3
    USING(#2,"Record # : ##.## kg";K;PESO#[K])
  END FOR
  CLOSE(#2)
  OPEN("I",2,"RIEPILOGO.TXT")
  WHILE NOT EOF(2)
    INPUT(#2,RIGA$)
    PRINT(RIGA$)
  END WHILE
  CLOSE()
  DATA("Alice",12,42.5,"Bruno",13,38.25,"Chiara",12,45.75)
END PROGRAM
