# shellcheck shell=bash
# Figures of repeated runs for the measurement scripts (sourced): medians
# with their spread, never the best run, printed with a decimal point
# whatever the locale (env.sh sets the users'). Runs of two sides are
# interleaved by the caller (one of each per round), so a busy machine
# weighs on both alike; a ratio is the ratio of the medians, with the spread
# of the rounds' own ratios beside it.

# median VALUE...: the middle value (the mean of the two middle ones).
median() {
  printf '%s\n' "$@" | LC_ALL=C sort -g | LC_ALL=C awk '{v[NR] = $1}
    END {if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# spread VALUE...: "lowest-highest".
spread() { printf '%s\n' "$@" | LC_ALL=C sort -g | LC_ALL=C awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "-" hi}'; }

# summary VALUE...: "median M (spread LO-HI, N runs)".
summary() { echo "median $(median "$@") (spread $(spread "$@"), $# runs)"; }
# The throughput of BYTES moved in the median of the seconds given, MB/s.
#   throughput BYTES SECONDS...
throughput() {
  local n=$1
  shift
  LC_ALL=C awk -v n="$n" -v t="$(median "$@")" 'BEGIN {printf "%.1f MB/s", n / 1e6 / t}'
}

# round_ratios "A..." "B...": each round's A / B, one a line (the lists are
# the two sides' runs in round order, blank-separated).
round_ratios() {
  LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); m = split(b, y, " ")
    if (n != m) {print "the two sides ran " n " and " m " times" > "/dev/stderr"; exit 1}
    for (i = 1; i <= n; i++) printf "%.3f\n", (y[i] > 0) ? x[i] / y[i] : 0 }'
}

# ratio_of "A..." "B...": the medians' ratio A / B with the rounds' spread,
# "R (rounds LO-HI)".
ratio_of() {
  local a b r
  # shellcheck disable=SC2086 # the lists are split on purpose
  a=$(median $1) b=$(median $2)
  r=$(round_ratios "$1" "$2") || return
  # shellcheck disable=SC2046
  LC_ALL=C awk -v a="$a" -v b="$b" -v s="$(spread $r)" 'BEGIN {printf "%.3f (rounds %s)\n", (b > 0) ? a / b : 0, s}'
}

# load_average: the machine's load over 1, 5 and 15 minutes, and its processors.
load_average() { echo "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"; }

# timed COMMAND...: runs it (its output kept) and sets wall (ms) and cpu
# (ms of user and system time of the processes it waited for: every thread
# of them, so a run on N processors shows up to N times its wall time).
# Nothing else is started between the two readings. Fails with the
# command's status.
timed() {
  local t0 t1 c0 c1 file status=0
  file=$(mktemp /tmp/velk-times.XXXXXX) || return
  # `times` here, in this shell: in a substitution it would count the
  # substitution's own children.
  times >"$file"
  cpu_of_times c0 <"$file" || return
  t0=$EPOCHREALTIME
  "$@" || status=$?
  t1=$EPOCHREALTIME
  times >"$file"
  cpu_of_times c1 <"$file" || return
  rm -f "$file"
  ((status == 0)) || return $status
  # The seconds' fraction follows the locale's decimal sign: both go.
  wall=$(((10#${t1//[.,]/} - 10#${t0//[.,]/}) / 1000))
  cpu=$((c1 - c0))
}

# cpu_of_times VAR: VAR := the ms of user and system time of the children,
# read from the output of `times`, without starting a process.
cpu_of_times() {
  local line
  read -r line && read -r line || return
  [[ $line =~ ^([0-9]+)m([0-9]+)[.,]([0-9]+)s\ ([0-9]+)m([0-9]+)[.,]([0-9]+)s$ ]] ||
    { echo "times printed \"$line\"" >&2; return 1; }
  printf -v "$1" '%d' $((BASH_REMATCH[1] * 60000 + 10#${BASH_REMATCH[2]} * 1000 + 10#${BASH_REMATCH[3]} +
    BASH_REMATCH[4] * 60000 + 10#${BASH_REMATCH[5]} * 1000 + 10#${BASH_REMATCH[6]}))
}
