# Sourced by test.sh and package.sh, after settings.sh: finds Qt for Windows and checks that it
# holds what the window needs. The prefix may sit read-only at any path.
#
#   qt_prefix_find     sets qt (the prefix) and qt_origin (where it came from)
#   qt_prefix_check    prints one line naming the Qt in use, or one line why
#                      the prefix is refused, and returns 1 then
#   qt_prefix_present  true when a finished prefix (built to the end) is there

qt_prefix_find() {
  if [ -n "${MF_QT_WIN64:-}" ]; then
    qt=$MF_QT_WIN64
    qt_origin="MF_QT_WIN64"
  else
    qt=$mf_qt_default_prefix
    qt_origin="the cache of tools/windows/build-qt.sh"
  fi
}

qt_prefix_present() {
  [ -f "$qt/.complete" ]
}

qt_prefix_check() {
  local missing=() module file version
  for module in Core Gui Widgets Test; do
    [ -f "$qt/lib/cmake/Qt6$module/Qt6${module}Config.cmake" ] || missing+=("Qt6$module (CMake)")
    [ -f "$qt/bin/Qt6$module.dll" ] || missing+=("Qt6$module.dll")
  done
  for file in qwindows qoffscreen; do
    [ -f "$qt/plugins/platforms/$file.dll" ] || missing+=("platforms/$file.dll")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Qt for Windows in $qt (from $qt_origin) refused: it lacks ${missing[*]}"
    return 1
  fi
  version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' \
    "$qt/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" "$qt/lib/cmake/Qt6/Qt6ConfigVersion.cmake" \
    2>/dev/null | head -n1)
  echo "Qt for Windows ${version:-of unknown version} in $qt (from $qt_origin)"
}
