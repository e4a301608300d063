! tasti.r - GET legge un tasto alla volta, senza Invio. Normalmente aspetta che
! il tasto sia premuto; dopo !$KEY prende il tasto che c'è già, oppure niente
! (una stringa vuota), e il programma intanto può fare altro. Un secondo !$KEY
! torna all'attesa.
PROGRAM TASTI
BEGIN
  PRINT("Premi un tasto:")
  GET(T$)
  PRINT("Hai premuto ";T$;" (codice";ASC(T$);")")
  PRINT("Scrivi una parola e premi Invio:")
  P$=""
  REPEAT
    GET(C$)
    IF C$<>CHR$(13) THEN
      P$=P$+C$
    END IF
  UNTIL C$=CHR$(13)
  R$=""
  FOR I=1 TO LEN(P$)
    R$=MID$(P$,I,1)+R$
  END FOR
  PRINT("Al contrario: ";R$)
  !$KEY
  PRINT("Premi Q per finire.")
  REPEAT
    GET(C$)
  UNTIL C$="Q"
  !$KEY
  PRINT("Fine.")
END PROGRAM
