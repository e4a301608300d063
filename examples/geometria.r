! geometria.r - le funzioni del cerchio stanno nel file geometria.inc, che
! !$INCLUDE copia qui al suo posto. Il FOR su una lista di valori prende i
! raggi uno alla volta.
PROGRAM GEOMETRIA
!$INCLUDE="geometria.inc"
BEGIN
  PRINT("raggio      area   circonferenza")
  FOR R=(1,2.5,10) DO
    USING(" ##.#   ####.##       ####.##";R;AREA(R);CIRCONFERENZA(R))
  END FOR
END PROGRAM
