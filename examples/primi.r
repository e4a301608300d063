! primi.r - i numeri primi fino a 50: per ogni numero si prova a dividerlo. Il
! WHILE interno finisce appena si trova un divisore: EXIT esce dal ciclo più
! interno che lo contiene, anche da dentro un IF.
PROGRAM PRIMI
CONST LIMITE=50
BEGIN
  CONTA=0
  N=2
  WHILE N<=LIMITE
    PRIMO=TRUE
    D=2
    WHILE D*D<=N
      IF N/D=INT(N/D) THEN
        PRIMO=FALSE
        EXIT
      END IF
      D=D+1
    END WHILE
    IF PRIMO THEN
      PRINT(N;)
      CONTA=CONTA+1
    END IF
    N=N+1
  END WHILE
  PRINT
  PRINT("Primi trovati:";CONTA)
END PROGRAM
