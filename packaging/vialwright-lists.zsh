#compdef vialwright-lists
# zsh completion for vialwright-lists: a command, export or import, then the folder of the
# text files.

_arguments -s \
    '(- *)--help[list the commands and options and exit]' \
    '(- *)--version[print the version and exit]' \
    '--dir=[folder that holds the list files]:folder:_directories' \
    '--code-page=[Windows code page of 8-bit list files]:code page:(874 1250 1251 1252 1253 1254 1255 1256 1257 1258)' \
    '1:command:((export\:"write the lists as UTF-8 text files" import\:"write the text files back as list files"))' \
    '2:folder of the text files:_directories'
