#!/usr/bin/env bash
# Checks the built LV2 bundle with the LV2 tools a user's system has.
#   validate BUNDLE URI      lv2_validate (sord_validate against the LV2 specs)
#   info BUNDLE URI          lv2info finds and reads the plug-in cleanly
#   scalepoints BUNDLE URI   the "os" choice's scale points, read from the RDF
#   class BUNDLE URI SPECS   the plug-in class lilv reports, with the LV2
#                            specifications (the folder holding core.lv2)
set -euo pipefail

mode=$1
bundle=$2
uri=${3:-}
specs=${4:-}
lv2ns="http://lv2plug.in/ns/lv2core#"

fail() { echo "FAIL: $*" >&2; exit 1; }

case "$mode" in
validate)
    output=$(lv2_validate "$bundle"/*.ttl 2>&1 || true)
    echo "$output"
    grep -q "^Found [0-9]* errors" <<< "$output" || fail "lv2_validate did not run"

    # Every report is a line "error: ..." or "warning: ..." followed by the
    # subject, predicate and object. One kind is accepted: JUCE marks its
    # switches and choice as lv2:enumeration / lv2:toggled with
    # lv2:portProperty on the lv2:Parameter itself (the schema gives that
    # property the domain lv2:Port). Hosts read it there, JUCE's own LV2 host
    # among them, so it stays.
    unexpected=$(awk -v plugin="$uri" -v ns="$lv2ns" '
        /^(error|warning): / { if (n) check(); message = $0; n = 1; next }
        n >= 1 && n <= 3     { gsub (/^[ \t]+/, ""); triple[n++] = $0; next }
        END                  { if (n) check() }
        function check() {
            accepted = message == "error: Subject not in domain <" ns "Port>" \
                && index (triple[1], plugin ":") == 1 \
                && triple[2] == ns "portProperty" \
                && (triple[3] == ns "enumeration" || triple[3] == ns "toggled")
            if (! accepted) print message " | " triple[1] " | " triple[2] " | " triple[3]
            n = 0
        }' <<< "$output")

    [ -z "$unexpected" ] || fail "lv2_validate reports:"$'\n'"$unexpected"
    echo "PASS: only the accepted lv2:portProperty reports on parameters"
    ;;

info)
    stderr_file=$(mktemp)
    trap 'rm -f "$stderr_file"' EXIT
    output=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2> "$stderr_file") || fail "lv2info failed: $(cat "$stderr_file")"
    echo "$output"
    [ ! -s "$stderr_file" ] || fail "lilv complained: $(cat "$stderr_file")"

    [ "$(head -n 1 <<< "$output")" = "$uri" ] || fail "the plug-in is not known as $uri"
    grep -Eq "^[[:space:]]+Name:[[:space:]]+HexalonV3$" <<< "$output" || fail "name HexalonV3 not found"
    grep -Eq "^[[:space:]]+Has latency:[[:space:]]+yes" <<< "$output" || fail "no latency port"
    ! grep -Eq "^[[:space:]]+Author (Email|Homepage):.*file:" <<< "$output" || fail "the maker's links point at files"
    echo "PASS"
    ;;

scalepoints)
    # lv2info shows scale points of ports only; JUCE makes the parameters
    # lv2:Parameter properties, so their scale points are read from the RDF.
    triples=$(sordi -o ntriples "$bundle/dsp.ttl")
    points=$(awk -v subject="<$uri:os>" -v ns="$lv2ns" '
        $1 == subject && $2 == "<" ns "scalePoint>" { wanted[$3] = 1 }
        $2 == "<http://www.w3.org/2000/01/rdf-schema#label>" { label[$1] = $3 }
        $2 == "<http://www.w3.org/1999/02/22-rdf-syntax-ns#value>" { value[$1] = $3 }
        END { for (node in wanted) print value[node], label[node] }' <<< "$triples" | sort)
    echo "$points"

    expected='"0"^^<http://www.w3.org/2001/XMLSchema#integer> "off"
"1"^^<http://www.w3.org/2001/XMLSchema#integer> "2x"
"2"^^<http://www.w3.org/2001/XMLSchema#integer> "4x"
"3"^^<http://www.w3.org/2001/XMLSchema#integer> "8x"'
    [ "$points" = "$expected" ] || fail "the os scale points are not 0 off, 1 2x, 2 4x, 3 8x"
    echo "PASS"
    ;;

class)
    # Hosts file a plug-in under the class lilv reports; lilv knows the
    # classes from the LV2 specifications.
    output=$(LV2_PATH="$(dirname "$bundle"):$specs" LANG=C lv2info "$uri" 2> /dev/null) || fail "lv2info failed"
    class=$(sed -nE 's/^[[:space:]]+Class:[[:space:]]+//p' <<< "$output" | head -n 1)
    echo "Class: $class"
    [ "$class" = "Compressor Plugin" ] || fail "the plug-in is not filed as a compressor"
    echo "PASS"
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
