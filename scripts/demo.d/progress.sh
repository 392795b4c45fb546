# The build's progress while the demo sets up. Sourced by scripts/demo.

# show_progress: reads the set-up's output and shows how far the build is: on a terminal one
# line rewritten in place, else a line at every tenth of the build. Lines of the package
# installation are shown as they come.
show_progress() {
  local line done total step shown=-1 drawn=0
  while IFS= read -r line; do
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
      if [ -t 1 ]; then
        printf '\rdemo: building, step %d of %d ' "$done" "$total"
        drawn=1
      elif (( (step = done * 10 / total) > shown )); then
        shown=$step
        echo "demo: building, step $done of $total"
      fi
    elif [[ $line == setup:* ]]; then
      echo "demo: ${line#setup: }"
    fi
  done
  [ "$drawn" -eq 0 ] || printf '\n'
  return 0
}
