#!/bin/bash
# The window layer's folders, lowest first: each may include only itself and the folders before it.
# Usage: layers.sh SOURCE_DIR FOLDER...   Prints every include that goes the other way; exit 1 if any.
set -u
src=$1
shift
order=("$@")
bad=0
for ((i = 0; i < ${#order[@]}; i++)); do
    own=${order[i]}
    allowed=" ${order[*]:0:i+1} "
    while IFS=: read -r file line text; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        case " ${order[*]} " in *" $target "*) ;; *) continue ;; esac
        if [[ $allowed != *" $target "* ]]; then
            echo "$own/${file#"$src/$own/"}:$line includes $target/ (above $own/)"
            bad=1
        fi
    done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src/$own")
done
exit $bad
