#!/usr/bin/env bash
# Runs the Java read-rate driver against the built library in a registry folder of its own.
set -euo pipefail
java=$1 classes=$2 libdir=$3
VPX_REGISTRY_DIR=$(mktemp -d)
export VPX_REGISTRY_DIR
trap 'rm -rf "$VPX_REGISTRY_DIR"' EXIT
"$java" -Djava.library.path="$libdir" -cp "$classes" HalvernReadRate "${4:-20000}" | grep -v "^DLL_"
