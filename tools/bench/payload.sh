# Sample data from this machine for the measurement scripts (sourced): its
# programs and libraries, the same bytes on every run of one machine. Each
# function fails, with a message, when a step of it fails.

# machine_files [FIND-TESTS...]: the regular files directly in /usr/bin and
# the libraries' folder that pass the tests, sorted by name, one a line.
machine_files() {
  local files
  # Listed whole, then sorted: a listing cut short by a pipe would pass for a whole one.
  files=$(find /usr/bin /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f "$@") ||
    { echo "the programs and libraries could not be listed" >&2; return 1; }
  LC_ALL=C sort <<<"$files"
}

# machine_payload OUT BYTES: the first BYTES bytes of the files under 8 MB,
# one after another.
machine_payload() {
  local out=$1 limit=$2 files f
  files=$(machine_files -size -8M) || return
  : >"$out" || return
  while IFS= read -r f && (($(stat -c %s "$out") < limit)); do
    cat "$f" >>"$out" || { echo "$f could not be read into the payload" >&2; return 1; }
  done <<<"$files"
  (($(stat -c %s "$out") >= limit)) ||
    { echo "the programs and libraries hold only $(stat -c %s "$out") bytes, not $limit" >&2; return 1; }
  truncate -s "$limit" "$out"
}
