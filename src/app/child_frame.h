// The child frame: one window inside the main frame's work area, holding one view of a chart
// document. Closing the last window of a modified chart asks whether to save it.
#pragma once

#include <QMdiSubWindow>

namespace qz::app {

class CQZApp;
class CQZView;
class ChartDocument;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

  public:
    CChildFrame(CQZApp& app, ChartDocument& document, QWidget* parent = nullptr);

    CQZView* View() const { return view_; }
    ChartDocument& Document() const { return document_; }

    // "QZ1", or "QZ1:2" when the document has more than one window.
    void UpdateTitle();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    CQZApp& app_;
    ChartDocument& document_;
    CQZView* view_;
};

}  // namespace qz::app
