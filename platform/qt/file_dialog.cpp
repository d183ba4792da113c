#include "platform/qt/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tolma::platform::qt {
namespace {

QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// "*.*" means every file where the patterns come from; here that is "*".
// Several patterns are separated by ';' there and by blanks here.
QString FilterOf(const std::pair<std::string, std::string>& filter) {
  QStringList patterns = FromUtf8(filter.second).split(';', Qt::SkipEmptyParts);
  for (QString& p : patterns) {
    p = p.trimmed();
    if (p == "*.*") p = "*";
  }
  return QStringLiteral("%1 (%2)").arg(FromUtf8(filter.first), patterns.join(' '));
}

// The folders are named "wav" and "bmp" here, while older habits say "WAV"
// and "BMP": either spelling finds the folder, otherwise the current one.
QString FolderOf(const std::string& folder) {
  if (folder.empty()) return QDir::currentPath();
  const QString name = FromUtf8(folder);
  for (const QString& candidate : {name, name.toLower(), name.toUpper()}) {
    if (QDir(candidate).exists()) return QDir(candidate).absolutePath();
  }
  return QDir::currentPath();
}

// Refuses a name in a folder that does not exist, when the request says so.
class CheckedFileDialog : public QFileDialog {
 public:
  CheckedFileDialog(QWidget* owner, const QString& title, bool pathMustExist)
      : QFileDialog(owner, title), pathMustExist_(pathMustExist) {}

  void accept() override {
    const QStringList chosen = selectedFiles();
    if (pathMustExist_ && !chosen.isEmpty() && !QFileInfo(chosen.front()).dir().exists()) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("%1\nThe folder does not exist.").arg(chosen.front()));
      return;
    }
    QFileDialog::accept();
  }

 private:
  bool pathMustExist_;
};

}  // namespace

std::optional<std::string> RunFileDialog(QWidget* owner, const FileDialogRequest& request) {
  CheckedFileDialog dialog(owner, FromUtf8(request.title), request.pathMustExist);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool save = request.kind == FileDialogRequest::Kind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  // The read-only box of the open dialog becomes a dialog that changes no files.
  dialog.setOption(QFileDialog::ReadOnly, request.readOnlyChecked);
  QStringList filters;
  for (const auto& filter : request.filters) filters << FilterOf(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
  }
  dialog.setDirectory(FolderOf(request.initialFolder));
  if (!request.defaultExtension.empty())
    dialog.setDefaultSuffix(FromUtf8(request.defaultExtension));
  if (!request.proposedName.empty()) dialog.selectFile(FromUtf8(request.proposedName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace tolma::platform::qt
