#compdef vialwright-lists
# zsh completion for vialwright-lists: a command, export or import, then the folder of the
# text files.

_arguments -s \
    '(- *)--help[list the commands and options and exit]' \
    '(- *)--version[print the version and exit]' \
    '--dir=[folder that holds the list files]:folder:_directories' \
    '1:command:((export\:"write the lists as UTF-8 text files" import\:"write the text files back as list files"))' \
    '2:folder of the text files:_directories'
