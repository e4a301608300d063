! rubrica.r - una rubrica in un file di testo sequenziale: "O" crea il file,
! "A" vi aggiunge in fondo, "I" lo rilegge riga per riga finché EOF dice che
! è finito. CLOSE() senza argomento chiude tutti i file aperti. Il DAVO non ha
! un'istruzione per cancellare un file: !$VEXOR scrive nel programma BASIC una
! riga così com'è, qui il KILL che toglie il file alla fine.
PROGRAM RUBRICA
BEGIN
  OPEN("O",1,"RUBRICA.TXT")
  FOR K=1 TO 3
    READ(NOME$,TEL$)
    PRINT(#1,NOME$;",";TEL$)
  END FOR
  CLOSE(#1)
  OPEN("A",1,"RUBRICA.TXT")
  PRINT(#1,"Zeno,555-0199")
  CLOSE(#1)
  OPEN("I",2,"RUBRICA.TXT")
  N=0
  WHILE NOT EOF(2)
    INPUT(#2,NOME$,TEL$)
    N=N+1
    PRINT(N;TAB(6);NOME$;TAB(20);TEL$)
  END WHILE
  CLOSE()
  PRINT("Voci nella rubrica:";N)
!$VEXOR="KILL "RUBRICA.TXT""
  DATA("Anna","011-223344","Bruno","02-556677","Carla","06-998877")
END PROGRAM
