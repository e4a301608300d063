! mediavoti.r - i voti di una classe letti con READ dalle righe DATA e passati
! alle procedure come array interi (V[] nell'intestazione). Una funzione di una
! riga arrotonda la media a un decimale; RESTORE fa rileggere i DATA dall'inizio.
PROGRAM MEDIAVOTI
CONST QUANTI=6
DIM VOTI[6],V[6]
FUNCTION ARROTONDA(X)
ARROTONDA=INT(X*10+0.5)/10
END FUNCTION
PROCEDURE MEDIA(V[]->M)
  S=0
  FOR J=1 TO QUANTI
    S=S+V[J]
  END FOR
  M=ARROTONDA(S/QUANTI)
END PROCEDURE
PROCEDURE MASSIMO(V[]->MX,CHI)
  MX=V[1]
  CHI=1
  FOR J=2 TO QUANTI
    IF V[J]>MX THEN
      MX=V[J]
      CHI=J
    END IF
  END FOR
END PROCEDURE
BEGIN
  FOR I=1 TO QUANTI
    READ(VOTI[I])
  END FOR
  MEDIA(VOTI[]->MED)
  PRINT("Media della classe:";MED)
  MASSIMO(VOTI[]->VMAX,STUDENTE)
  PRINT("Voto più alto:";VMAX)
  PRINT("L'ha preso lo studente numero";STUDENTE)
  RESTORE
  READ(PRIMO)
  PRINT("Il primo voto, riletto:";PRIMO)
  DATA(7,5.5,8,6,9.5,6.5)
END PROGRAM
