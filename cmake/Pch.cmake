# Precompiled headers for the targets that include the window toolkit or
# GoogleTest in nearly every file: their headers cost more to parse than
# most of our files cost to compile. Only third-party and standard headers
# go in, so editing our own headers never rebuilds a precompiled one.
# CMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (to check that
# every file includes what it uses).
set(FERROLUNE_STD_PCH <algorithm> <functional> <map> <memory> <string> <string_view> <vector>)
set(FERROLUNE_QT_PCH
  <QAbstractTableModel> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileInfo>
  <QFormLayout> <QGridLayout> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMessageBox>
  <QPlainTextEdit> <QProgressBar> <QPushButton> <QTableView> <QThread> <QTimer> <QToolButton>
  <QTreeWidget> <QVBoxLayout> <QWidget> <Qsci/qsciscintilla.h>)
set(FERROLUNE_GTEST_PCH <gtest/gtest.h> <filesystem> <fstream>)

foreach(target ui screenshots)
  if(TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${FERROLUNE_STD_PCH} ${FERROLUNE_QT_PCH})
  endif()
endforeach()
if(TARGET test_ui)
  target_precompile_headers(test_ui PRIVATE ${FERROLUNE_STD_PCH} ${FERROLUNE_QT_PCH} ${FERROLUNE_GTEST_PCH})
endif()

# The tests of the layers below the window share one: their compile lines
# differ only in macros the headers do not use.
set(pch_owner "")
foreach(layer infra valueparse engine json sqlite app periphery e2e)
  if(NOT TARGET test_${layer})
    continue()
  endif()
  if(pch_owner)
    target_precompile_headers(test_${layer} REUSE_FROM ${pch_owner})
  else()
    set(pch_owner test_${layer})
    target_precompile_headers(${pch_owner} PRIVATE ${FERROLUNE_STD_PCH} ${FERROLUNE_GTEST_PCH})
  endif()
endforeach()
