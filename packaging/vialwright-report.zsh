#compdef vialwright-report
# zsh completion for vialwright-report. Every option with a value takes it as the next word or
# after "=" in the same word, as the program does.

_arguments -s \
    '(- *)--help[list the options and exit]' \
    '(- *)--version[print the version and exit]' \
    '(--odds)--count=[number of potions to make]:count: ' \
    '(--odds)--seed=[seed of the random source, to repeat a batch]:seed: ' \
    '--dir=[folder that holds the list files]:folder:_directories' \
    '--code-page=[Windows code page of 8-bit list files]:code page:(874 1250 1251 1252 1253 1254 1255 1256 1257 1258)' \
    '--format=[shape of the report]:format:((text\:"the lines of the window" tsv\:"tab-separated values" csv\:"comma-separated values, RFC 4180" json\:"one JSON document" jsonl\:"one JSON object a line" markdown\:"a Markdown table" xlsx\:"a spreadsheet workbook"))' \
    '(--count --seed)--odds[print the chance of each type instead of potions]' \
    '--output=[file to write the report to]:file:_files'
