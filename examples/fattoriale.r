! fattoriale.r - una procedura con un parametro d'ingresso e uno d'uscita.
! REPEAT ... UNTIL ripete la domanda finché la risposta non va bene; il
! fattoriale si calcola con WHILE. Con !$DOUBLE tutti i calcoli sono in
! doppia precisione, così anche 18! si legge per intero.
PROGRAM FATTORIALE
!$DOUBLE
PROCEDURE FATT(N->F)
  F=1
  K=2
  WHILE K<=N
    F=F*K
    K=K+1
  END WHILE
END PROCEDURE
BEGIN
  REPEAT
    PRINT("Un numero intero da 0 a 18:")
    INPUT(X)
  UNTIL X>=0 AND X<=18 AND X=INT(X)
  FATT(X->R)
  PRINT(X;"! =";R)
  FOR I=(5,10,15,18) DO
    FATT(I->R)
    PRINT(I;"! =";R)
  END FOR
END PROGRAM
