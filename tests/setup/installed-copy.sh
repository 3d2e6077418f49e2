# Sourced by the installer's test scripts, with $setup naming the built program: a new folder
# $dir, removed on exit, that holds the program beside its package, and an empty home.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home"
cp "$setup" "$dir/setup"
cp "$(dirname "$setup")/setup.dat" "$dir/setup.dat"
