! saluto.r - il primo programma: una domanda, una risposta, una scelta.
! Si vedono INPUT, PRINT (anche nella forma breve ?), CONST e IF con e senza ELSE.
PROGRAM SALUTO
CONST MAGGIORE=18
BEGIN
  PRINT("Come ti chiami?")
  INPUT(NOME$)
  PRINT("Quanti anni hai?")
  INPUT(ETA)
  PRINT
  PRINT("Ciao, ";NOME$;"!")
  IF ETA>=MAGGIORE THEN
    PRINT("Sei maggiorenne.")
  ELSE
    PRINT("Ti mancano";MAGGIORE-ETA;"anni alla maggiore età.")
  END IF
  IF LEN(NOME$)>4 THEN
    ?("Che bel nome lungo!")
  END IF
END PROGRAM
