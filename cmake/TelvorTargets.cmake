# Helpers that keep every target on the same precompiled Qt headers and flags.
set(TELVOR_PCH_CORE
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QVariant> <QtCore/QList>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QHash>
  <cstdint> <memory> <string> <vector> <stdexcept>)
set(TELVOR_PCH_UI ${TELVOR_PCH_CORE}
  <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QMessageBox>
  <QtWidgets/QTableView> <QtWidgets/QLineEdit> <QtGui/QColor>)

# Sources under a "ui" folder (or src/platform/widgets) are windows; the rest is logic.
function(telvor_split_sources out_core out_ui)
  set(core "")
  set(ui "")
  foreach(f IN LISTS ARGN)
    if(f MATCHES "/ui/" OR f MATCHES "/platform/widgets/")
      list(APPEND ui "${f}")
    else()
      list(APPEND core "${f}")
    endif()
  endforeach()
  set(${out_core} "${core}" PARENT_SCOPE)
  set(${out_ui} "${ui}" PARENT_SCOPE)
endfunction()
