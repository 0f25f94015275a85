#!/bin/sh
# The library exports every native the Java classes declare, JNI_OnLoad, and nothing of the
# game's own. Arguments: the library, then the Java sources.
lib=$1
shift
exported=$(nm -D --defined-only "$lib" | awk '{print $3}')
status=0
wanted="JNI_OnLoad"
for source in "$@"; do
  package=$(sed -n 's/^package \(.*\);/\1/p' "$source" | tr . _)
  class=$(basename "$source" .java)
  for method in $(sed -n 's/.* native [^(]* \([A-Za-z0-9_]*\)(.*/\1/p' "$source"); do
    wanted="$wanted Java_${package}_${class}_${method}"
  done
done
for symbol in $wanted; do
  echo "$exported" | grep -qx "$symbol" || { echo "not exported: $symbol"; status=1; }
done
others=$(echo "$exported" | grep -v -e '^JNI_On' -e '^Java_')
[ -z "$others" ] || { echo "exported beyond the JNI entries:"; echo "$others" | head -20; status=1; }
[ $status -eq 0 ] && echo "exports: $wanted"
exit $status
