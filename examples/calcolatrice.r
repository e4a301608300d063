! calcolatrice.r - CASE sceglie l'operazione secondo il simbolo scritto; una
! stessa etichetta può avere più valori e OTHERWISE raccoglie tutti gli altri.
! Il ciclo REPEAT non finisce da solo (UNTIL FALSE): ne esce EXIT IF.
PROGRAM CALCOLATRICE
BEGIN
  REPEAT
    PRINT("Operazione (+ - * / oppure F per finire):")
    INPUT(OP$)
    EXIT IF OP$="F"
    PRINT("Due numeri, separati da una virgola:")
    INPUT(A,B)
    CASE OP$ OF
      "+"->
        PRINT(A;"+";B;"=";A+B)
      END ->
      "-"->
        PRINT(A;"-";B;"=";A-B)
      END ->
      "*","X"->
        PRINT(A;"*";B;"=";A*B)
      END ->
      "/"->
        IF B=0 THEN
          PRINT("Non si può dividere per zero!")
        ELSE
          PRINT(A;"/";B;"=";A/B)
        END IF
      END ->
      OTHERWISE
        PRINT("Operazione sconosciuta: ";OP$)
    END CASE
  UNTIL FALSE
  PRINT("Arrivederci.")
END PROGRAM
