#pragma once
// The windows that tell a pupil what to look at: the wiring check ("Vérifier le câblage")
// and the check of a schematic by the behaviour its exercise expects ("Vérifier mon
// schéma"). Both list lines in French; a click on a line shows its place on the schematic.
// They stay open beside the canvas (not modal) and change nothing themselves.

#include "common/message_table.h"
#include "teaching/scenario_run.h"
#include "teaching/wiring_check.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pelor {

// A list of lines, each with the places it concerns; a summary above, "Vérifier à nouveau"
// and "Fermer" below.
class check_window : public QDialog {
    Q_OBJECT
  public:
    check_window(const message_table& messages, const QString& object_name, const QString& title,
                 QWidget* parent = nullptr);

    struct line {
        QString text;
        bool good = false; // drawn with the tick of a thing met, else the warning sign
        std::vector<grid_place> places;
    };
    void show_lines(const QString& summary, const std::vector<line>& lines);
    QListWidget* list() const { return list_; }

  signals:
    // The places of the clicked line (none: the highlight goes).
    void places_chosen(const std::vector<pelor::grid_place>& places);
    void refresh_requested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* summary_;
    QListWidget* list_;
    std::vector<line> lines_;
};

// The wiring check's findings as lines.
std::vector<check_window::line> wiring_lines(const std::vector<wiring_finding>& findings,
                                             const message_table& messages);
QString wiring_summary(const std::vector<wiring_finding>& findings, const message_table& messages);

// A scenario's verdicts as lines, the missed ones first.
std::vector<check_window::line> behaviour_lines(const scenario_outcome& outcome);
QString behaviour_summary(const scenario_outcome& outcome, const message_table& messages);

// The teacher's editor of an exercise's expected behaviour: the scenario's text, its syntax
// recalled, "Essayer sur ce schéma" (the verdicts on the schematic shown, which in author
// mode is the solution), OK and Annuler. OK is refused while the text has a mistake.
class scenario_editor : public QDialog {
    Q_OBJECT
  public:
    scenario_editor(const message_table& messages, const QString& text,
                    std::function<scenario_outcome(const std::vector<scenario_step>&)> try_it,
                    QWidget* parent = nullptr);
    QString text() const;
    // The steps of the text, or the mistake said in the window (and nothing returned).
    std::optional<std::vector<scenario_step>> checked_steps();

  private:
    const message_table& messages_;
    std::function<scenario_outcome(const std::vector<scenario_step>&)> try_it_;
    QPlainTextEdit* edit_;
    QLabel* verdict_;
    QListWidget* results_;
};

} // namespace pelor
