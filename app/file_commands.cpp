// The handler of the CSV export button.
#include "app/unit1.h"
#include "csv/csv_export.h"

namespace mf {

void TFormMonFormulaire::btnSauvegarderCSVClick(QObject* /*sender*/) {
  ExportGridToCsv(StringGrid1->Grid(), "griddata.csv");
}

}  // namespace mf
