# bash completion for zukpal, as `zukpal --completion bash` writes it
_zukpal_files() {
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!$1" -- "$cur"))
}
_zukpal() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "import export palette report preview remap extract insert list --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --keep)
            COMPREPLY=()
            return ;;
        --targets)
            COMPREPLY=()
            return ;;
        --map)
            COMPREPLY=()
            return ;;
        --distance)
            COMPREPLY=($(compgen -W "weighted oklab ciede2000" -- "$cur"))
            return ;;
        --lump)
            COMPREPLY=()
            return ;;
        --width)
            COMPREPLY=()
            return ;;
        --shapes)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --scale)
            COMPREPLY=()
            return ;;
        --transparent)
            COMPREPLY=()
            return ;;
        --from)
            COMPREPLY=()
            return ;;
        --rows)
            COMPREPLY=()
            return ;;
        --all)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --out-dir)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --dither-method)
            COMPREPLY=()
            return ;;
        --dither-lumps)
            COMPREPLY=()
            return ;;
        --tables)
            COMPREPLY=()
            return ;;
        --free)
            COMPREPLY=()
            return ;;
        --fill-from)
            _zukpal_files '*.[pP][nN][gG]'
            return ;;
        --fill-for)
            _zukpal_files '*.[zZ][uU][kK]'
            return ;;
        --colours)
            COMPREPLY=()
            return ;;
        --base)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --art)
            _zukpal_files '*.[pP][nN][gG]'
            return ;;
        --png)
            _zukpal_files '*.[pP][nN][gG]'
            return ;;
        --png-level)
            COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$cur"))
            return ;;
    esac
    local options operands
    case ${COMP_WORDS[1]} in
        import)
            options="--quiet --verbose --help --keep --targets --distance --free --fill-from --fill-for --force"
            operands="SOURCE OUT.mas" ;;
        export)
            options="--quiet --verbose --help --force"
            operands="SOURCE OUT" ;;
        palette)
            options="--quiet --verbose --help --distance --transparent --free --colours --base --art --force"
            operands="[ARCHIVE]... OUT" ;;
        report)
            options="--quiet --verbose --help --summary --keep --targets --map --distance --width --shapes --transparent --dither= --dither --dither-method --dither-lumps --tables --fill --free --fill-from --png --png-level --force"
            operands="ARCHIVE... NEWPALETTE" ;;
        preview)
            options="--quiet --verbose --help --keep --targets --map --distance --lump --width --shapes --scale --transparent --from --rows --heat --dither= --dither --dither-method --dither-lumps --tables --fill --free --fill-from --png --png-level --force"
            operands="ARCHIVE NEWPALETTE" ;;
        remap)
            options="--quiet --verbose --help --keep --targets --map --distance --width --shapes --transparent --out-dir --dither= --dither --dither-method --dither-lumps --tables --fill --free --fill-from --force --strict"
            operands="ARCHIVE NEWPALETTE OUT.zuk" ;;
        extract)
            options="--quiet --verbose --help --width --shapes --transparent --all --png-level --force"
            operands="ARCHIVE LUMP OUT.png" ;;
        insert)
            options="--quiet --verbose --help --keep --targets --distance --transparent --all --only-existing --dither= --dither --dither-method --fill --free --fill-from --force"
            operands="ARCHIVE LUMP ART.png OUT.zuk" ;;
        list)
            options="--quiet --verbose --help"
            operands="ARCHIVE" ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # The operand this word is: the words before it that are neither
    # options nor their values.
    local i at=0 word
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            --keep|--targets|--map|--distance|--lump|--width|--shapes|--scale|--transparent|--from|--rows|--all|--out-dir|--dither-method|--dither-lumps|--tables|--free|--fill-from|--fill-for|--colours|--base|--art|--png|--png-level) ((i++)) ;;
            -*) ;;
            *) ((at++)) ;;
        esac
    done
    local names=($operands)
    case ${names[at]} in
        ARCHIVE|ARCHIVE...|'[ARCHIVE]...'|*.zuk) _zukpal_files '*.[zZ][uU][kK]' ;;
        *.png) _zukpal_files '*.[pP][nN][gG]' ;;
        DIR) COMPREPLY=($(compgen -d -- "$cur")) ;;
        LUMP) COMPREPLY=() ;;
        *) COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}
complete -o filenames -F _zukpal zukpal
