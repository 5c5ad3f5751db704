# fish completion for vialwright-report. fish takes --option=value and --option value alike.

complete -c vialwright-report -f
complete -c vialwright-report -l help -d 'List the options and exit'
complete -c vialwright-report -l version -d 'Print the version and exit'
complete -c vialwright-report -l count -x -n 'not __fish_seen_argument -l odds' \
    -d 'Number of potions to make'
complete -c vialwright-report -l seed -x -n 'not __fish_seen_argument -l odds' \
    -d 'Seed of the random source, to repeat a batch'
complete -c vialwright-report -l dir -x -a '(__fish_complete_directories (commandline -ct))' \
    -d 'Folder that holds the list files'
complete -c vialwright-report -l code-page -x -a '874 1250 1251 1252 1253 1254 1255 1256 1257 1258' \
    -d 'Windows code page of 8-bit list files'
complete -c vialwright-report -l format -x -d 'Shape of the report' -a "
text\t'The lines of the window'
tsv\t'Tab-separated values'
csv\t'Comma-separated values, RFC 4180'
json\t'One JSON document'
jsonl\t'One JSON object a line'
markdown\t'A Markdown table'
xlsx\t'A spreadsheet workbook'"
complete -c vialwright-report -l odds -n 'not __fish_seen_argument -l count -l seed' \
    -d 'Print the chance of each type instead of potions'
complete -c vialwright-report -l output -r -F -d 'File to write the report to'
