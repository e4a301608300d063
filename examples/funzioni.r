! funzioni.r - una procedura che riceve una funzione come parametro: F(X)
! nell'intestazione sta per la funzione che si passa a ogni chiamata.
! Anche le funzioni già pronte FRC, ASN e ACS si usano come le altre.
PROGRAM FUNZIONI
FUNCTION QUADRATO(X)
QUADRATO=X*X
END FUNCTION
FUNCTION CUBO(X)
CUBO=X*X*X
END FUNCTION
PROCEDURE TABULA(F(X),DA,A->SOMMA)
  SOMMA=0
  FOR X=DA TO A
    PRINT(X,F(X))
    SOMMA=SOMMA+F(X)
  END FOR
END PROCEDURE
BEGIN
  PRINT("x","x al quadrato")
  TABULA(QUADRATO(X),1,4->S)
  PRINT("Somma dei quadrati:";S)
  PRINT()
  PRINT("x","x al cubo")
  TABULA(CUBO(X),1,3->S)
  PRINT("Somma dei cubi:";S)
  PRINT()
  PRINT("Parte frazionaria di 3.75:";FRC(3.75))
  USING("Arcoseno di 0.5 in gradi: ##.#";ASN(0.5)*180/π)
  USING("Arcocoseno di 0 in gradi: ##.#";ACS(0)*180/π)
END PROGRAM
