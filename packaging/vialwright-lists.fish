# fish completion for vialwright-lists: a command, export or import, then the folder of the
# text files.

# How many of the words before the cursor are neither options nor the value of one: the
# command comes first, then the folder.
function __fish_vialwright_lists_given
    set -l given 0
    set -l skip 0
    for word in (commandline -opc)[2..-1]
        if test $skip -eq 1
            set skip 0
            continue
        end
        switch $word
            case --dir --code-page
                set skip 1
            case '-*'
            case '*'
                set given (math $given + 1)
        end
    end
    echo $given
end

complete -c vialwright-lists -f
complete -c vialwright-lists -l help -d 'List the commands and options and exit'
complete -c vialwright-lists -l version -d 'Print the version and exit'
complete -c vialwright-lists -l dir -x -a '(__fish_complete_directories (commandline -ct))' \
    -d 'Folder that holds the list files'
complete -c vialwright-lists -l code-page -x -a '874 1250 1251 1252 1253 1254 1255 1256 1257 1258' \
    -d 'Windows code page of 8-bit list files'
complete -c vialwright-lists -n 'test (__fish_vialwright_lists_given) -eq 0' -a export \
    -d 'Write the lists as UTF-8 text files'
complete -c vialwright-lists -n 'test (__fish_vialwright_lists_given) -eq 0' -a import \
    -d 'Write the text files back as list files'
complete -c vialwright-lists -n 'test (__fish_vialwright_lists_given) -eq 1' \
    -a '(__fish_complete_directories (commandline -ct))'
