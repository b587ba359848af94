#include "app/unit1.h"

#include <algorithm>

#include "app/application.h"
#include "app/button.h"
#include "app/grid_accessibility.h"
#include "base/exceptions.h"
#include "csv/csv_export.h"
#include "grid/grid_commands.h"
#include "grid/random_source.h"
#include "xml/grid_file.h"

namespace mf {

TFormMonFormulaire* FormMonFormulaire = nullptr;

namespace {

using Handler = void (TFormMonFormulaire::*)(QObject*);

// The form's buttons: the control that the stored layout must hold and the
// handler that its click event names. A new button is a line here, its
// member and handler in unit1.h, and its control in the stored layout.
// A handler needs no guard of its own: BindClick runs it through
// DispatchGuarded, which reports its failure at the handler's edge, before
// it could unwind through the toolkit; GuardedApplication::notify is only
// the backstop for what escapes any other event.
struct FormButton {
  const char* name;
  QPushButton* TFormMonFormulaire::*control;
  const char* on_click;
  Handler handler;
};

const FormButton kButtons[] = {
    {"btnSauvegarderXML", &TFormMonFormulaire::btnSauvegarderXML, "btnSauvegarderXMLClick",
     &TFormMonFormulaire::btnSauvegarderXMLClick},
    {"btnSauvegarderCSV", &TFormMonFormulaire::btnSauvegarderCSV, "btnSauvegarderCSVClick",
     &TFormMonFormulaire::btnSauvegarderCSVClick},
    {"btnChargerCSV", &TFormMonFormulaire::btnChargerCSV, "btnChargerCSVClick",
     &TFormMonFormulaire::btnChargerCSVClick},
    {"btnFermer", &TFormMonFormulaire::btnFermer, "btnFermerClick",
     &TFormMonFormulaire::btnFermerClick},
    {"btnRemplissage", &TFormMonFormulaire::btnRemplissage, "btnRemplissageClick",
     &TFormMonFormulaire::btnRemplissageClick},
};

Handler FindHandler(const std::string& name) {
  if (name == "StringGrid1Click") return &TFormMonFormulaire::StringGrid1Click;
  for (const FormButton& button : kButtons) {
    if (name == button.on_click) return button.handler;
  }
  throw Exception("Stored layout names an unknown handler " + name);
}

template <class Control>
Control* RequireChild(QWidget& form, const char* name) {
  auto* control = form.findChild<Control*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  if (!control) throw Exception(std::string("Stored layout lacks the control ") + name);
  return control;
}

}  // namespace

TFormMonFormulaire::TFormMonFormulaire() {
  ApplyLayout(LoadFormLayout("TFormMonFormulaire"));
  StringGrid1 = RequireChild<TStringGridControl>(*this, "StringGrid1");
  // What a screen reader calls the grid, which has no caption of its own.
  StringGrid1->setAccessibleName(QStringLiteral("Grille"));
  for (const FormButton& button : kButtons) {
    this->*button.control = RequireChild<QPushButton>(*this, button.name);
  }
  FormMonFormulaire = this;
}

TFormMonFormulaire::~TFormMonFormulaire() {
  if (FormMonFormulaire == this) FormMonFormulaire = nullptr;
}

void TFormMonFormulaire::ApplyLayout(const FormLayout& layout) {
  setObjectName(QString::fromStdString(layout.name));
  setWindowTitle(QString::fromStdString(layout.caption));
  setGeometry(layout.left, layout.top, layout.width, layout.height);
  std::vector<std::pair<int, QWidget*>> tab_order;
  for (const ControlLayout& control : layout.controls) {
    QWidget* created = CreateControl(control);
    BindClick(created, control);
    if (control.tab_order >= 0) tab_order.emplace_back(control.tab_order, created);
  }
  std::sort(tab_order.begin(), tab_order.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tab_order.size(); ++i) {
    setTabOrder(tab_order[i - 1].second, tab_order[i].second);
  }
}

QWidget* TFormMonFormulaire::CreateControl(const ControlLayout& control) {
  QWidget* created = nullptr;
  if (control.kind == "string grid") {
    auto* grid = new TStringGridControl(this);
    GridAccessibility::Of(*grid);  // follows the grid from the start
    grid->SetColCount(control.col_count);
    grid->SetRowCount(control.row_count);
    created = grid;
  } else if (control.kind == "push button") {
    auto* button = new TButton(QString::fromStdString(control.caption), this);
    button->setAutoDefault(false);
    button->setDefault(false);
    created = button;
  } else {
    throw Exception("Stored layout holds a control of unknown kind " + control.kind);
  }
  created->setObjectName(QString::fromStdString(control.name));
  created->setGeometry(control.left, control.top, control.width, control.height);
  return created;
}

void TFormMonFormulaire::BindClick(QWidget* control, const ControlLayout& layout) {
  if (layout.on_click.empty()) return;
  const Handler handler = FindHandler(layout.on_click);
  if (auto* grid = qobject_cast<TStringGridControl*>(control)) {
    grid->SetOnClick([this, handler, grid] { (this->*handler)(grid); });
  } else if (auto* button = qobject_cast<QPushButton*>(control)) {
    connect(button, &QPushButton::clicked, this,
            [this, handler, button] { DispatchGuarded([&] { (this->*handler)(button); }); });
  }
}

void TFormMonFormulaire::StringGrid1Click(QObject* /*sender*/) {
  LabelColumns(StringGrid1->Grid());
}

void TFormMonFormulaire::btnRemplissageClick(QObject* /*sender*/) {
  FillGrid(StringGrid1->Grid(), ProgramRandom());
}

void TFormMonFormulaire::btnFermerClick(QObject* /*sender*/) {
  Close();
}

void TFormMonFormulaire::btnSauvegarderCSVClick(QObject* /*sender*/) {
  ExportGridToCsv(StringGrid1->Grid(), "griddata.csv");
}

void TFormMonFormulaire::btnSauvegarderXMLClick(QObject* /*sender*/) {
  SaveToFile(StringGrid1->Grid(), "Grille.XML");
}

void TFormMonFormulaire::btnChargerCSVClick(QObject* /*sender*/) {
  LoadFromFile(StringGrid1->Grid(), "Classeur1.csv");
}

}  // namespace mf
