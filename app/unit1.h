// The main window "Mon Formulaire": the string grid and the five command
// buttons, built from the stored layout of TFormMonFormulaire.
#pragma once

#include <QPushButton>

#include "app/form.h"
#include "app/form_layout.h"
#include "app/string_grid_control.h"

namespace mf {

class TFormMonFormulaire : public TForm {
  Q_OBJECT

 public:
  // Raises EResNotFound when the executable holds no stored layout.
  TFormMonFormulaire();
  ~TFormMonFormulaire() override;

  TStringGridControl* StringGrid1 = nullptr;
  QPushButton* btnSauvegarderXML = nullptr;
  QPushButton* btnSauvegarderCSV = nullptr;
  QPushButton* btnChargerCSV = nullptr;
  QPushButton* btnFermer = nullptr;
  QPushButton* btnRemplissage = nullptr;

  void StringGrid1Click(QObject* sender);
  void btnRemplissageClick(QObject* sender);
  void btnSauvegarderCSVClick(QObject* sender);
  void btnSauvegarderXMLClick(QObject* sender);
  void btnChargerCSVClick(QObject* sender);
  void btnFermerClick(QObject* sender);

 private:
  void ApplyLayout(const FormLayout& layout);
  QWidget* CreateControl(const ControlLayout& control);
  void BindClick(QWidget* control, const ControlLayout& layout);
};

// The main window while it exists.
extern TFormMonFormulaire* FormMonFormulaire;

}  // namespace mf
