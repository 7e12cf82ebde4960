# shellcheck shell=bash
# Sourced by ./run and ./check.

# install_packages GROUP_PATTERN: installs what is missing of those groups of packages.txt.
# Prints to standard error only, and leaves standard input alone.
install_packages() {
    # On another system the user installs the equivalents, and CMake says what it lacks.
    command -v dpkg-query >/dev/null || return 0

    local wanted installed missing
    wanted=$(awk -v group="^($1)\$" '$1 ~ group { print $2 }' "${BASH_SOURCE[0]%/*}/packages.txt")
    installed=$(dpkg-query --show --showformat='${db:Status-Status} ${Package}\n' |
        sed -n 's/^installed //p')
    mapfile -t missing < <(grep -vxFf <(echo "$installed") <<<"$wanted")
    ((${#missing[@]} > 0)) || return 0

    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600)
    ((EUID == 0)) || apt=(sudo "${apt[@]}")
    echo "Installing ${missing[*]}" >&2
    {
        "${apt[@]}" update
        "${apt[@]}" install --yes --no-install-recommends "${missing[@]}"
    } </dev/null >&2
}
