// The handlers of the three file buttons.
#include "app/unit1.h"
#include "csv/csv_export.h"
#include "xml/grid_file.h"

namespace mf {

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
