# Sourced by the scripts that build libraries for Windows from Debian's own sources.
# fetch_debian_sources DIR PACKAGE=VERSION...: the source packages unpacked (with Debian's
# patches) into DIR/src, through a private apt state in DIR/apt with source entries for the
# machine's own Debian mirrors, so that the system's apt configuration stays as it is.
fetch_debian_sources() {
  local dir=$1
  shift
  local apt=$dir/apt
  rm -rf "$apt" && mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$apt/archives/partial"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  else
    : >"$apt/sources.list"
  fi
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives")
  apt-get "${opts[@]}" update -qq
  rm -rf "$dir/src" && mkdir -p "$dir/src"
  (cd "$dir/src" && apt-get "${opts[@]}" source -qq "$@")
}
