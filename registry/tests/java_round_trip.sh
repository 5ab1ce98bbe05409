#!/usr/bin/env bash
# Native code writes, the Java class reads and writes through JNI, native code checks.
set -euo pipefail
check=$1 java=$2 classes=$3 libdir=$4
VPX_REGISTRY_DIR=$(mktemp -d)
export VPX_REGISTRY_DIR
trap 'rm -rf "$VPX_REGISTRY_DIR"' EXIT
"$check" seed
out=$("$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$classes" HalvernJniTest 2>&1)
echo "$out"
grep -q "java round trip passed" <<<"$out"
grep -q "DLL_PROCESS_ATTACH!" <<<"$out"
grep -q "Method has not been implemented for version 1.0.1" <<<"$out"
if grep -q "secret value" <<<"$out"; then
  echo "a written value reached standard output" >&2
  exit 1
fi
if grep -qiE "FATAL|JNI (ERROR|WARNING)" <<<"$out"; then
  echo "the JNI checker complained" >&2
  exit 1
fi
"$check" check
