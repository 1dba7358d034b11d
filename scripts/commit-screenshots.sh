#!/usr/bin/env bash
# Commits the named pictures of docs/screenshots/ when they changed.
# Usage: scripts/commit-screenshots.sh "commit message" picture.png...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
message=$1
shift
paths=("${@/#/docs/screenshots/}")
cd "$root"
git add -- "${paths[@]}"
if git diff --cached --quiet -- "${paths[@]}"; then
  echo "screenshots unchanged"
else
  git commit -m "$message" -- "${paths[@]}"
fi
