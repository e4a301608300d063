" Syntax colouring of DAVO sources (".r") for vim. DAVO21 loads it for the file it opens;
" for your own vim sessions copy it to ~/.vim/syntax/davo.vim and see the README
" ("Editors") for the line that makes vim take ".r" files as DAVO.
if exists("b:current_syntax")
  finish
endif

" The compiler recognises keywords in upper case only.
syn case match

syn keyword davoStructure PROGRAM BEGIN END PROCEDURE FUNCTION FORWARD EXCEPTION CONST DIM
syn keyword davoControl IF THEN ELSE WHILE REPEAT UNTIL CASE OF OTHERWISE FOR TO STEP DO EXIT
syn keyword davoOperator AND OR NOT MOD XOR
syn match davoOperator "->"
syn keyword davoStatement PRINT INPUT READ GET OPEN CLOSE FIELD SEEK USING DATA RESTORE CLEAR
syn keyword davoStatement CHAIN CALL POKE RANDOMIZE SWAP PAUSE SHELL
syn match davoStatement "?"
syn keyword davoFunction ABS SQR SIN COS TAN ATN LOG EXP INT FIX SGN RND LEN ASC VAL INSTR TAB
syn keyword davoFunction FRC ASN ACS SPC EOF LOF CINT
syn match davoFunction "\<\(LEFT\|RIGHT\|MID\|CHR\|STR\|SPACE\|STRING\)\$"
syn keyword davoConstant MAXINT MAXREAL TRUE FALSE ERR
syn match davoConstant "\<\(DATE\|TIME\)\$"

" A tab character, which the compiler refuses outside strings and comments.
syn match davoTab "\t"
" A string holds no "!" comment; a comment runs from "!" to the end of the line, and a
" directive from "!$" (defined after the comment, so that it wins where both start).
syn region davoString start=+"+ end=+"+ oneline
syn match davoComment "!.*$"
syn match davoDirective "!\$.*$"

hi def link davoStructure Statement
hi def link davoControl Conditional
hi def link davoOperator Operator
hi def link davoStatement Keyword
hi def link davoFunction Function
hi def link davoConstant Constant
hi def link davoString String
hi def link davoComment Comment
hi def link davoDirective PreProc
hi def link davoTab Error

let b:current_syntax = "davo"
