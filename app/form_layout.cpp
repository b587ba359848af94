/*
 * Turns a form's JSON resource into a FormLayout. LoadFormLayout gets the bytes from ReadResource,
 * parses them, reads the form's own fields and passes each entry of "controls" to ReadControl. A
 * missing resource or a document that is not a JSON object raises an exception, while a missing or
 * wrongly typed field quietly takes its default.
 */
#include "app/form_layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/exceptions.h"

namespace mf {
namespace {

// A missing key and a value that is not a string both give an empty string.
std::string Text(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toString().toStdString();
}

// The fallback also replaces values that are not whole numbers: 12.5 and the string "12" both give
// it.
int Number(const QJsonObject& object, const char* key, int fallback = 0) {
  return object.value(QLatin1String(key)).toInt(fallback);
}

ControlLayout ReadControl(const QJsonObject& object) {
  ControlLayout control;
  control.kind = Text(object, "kind");
  control.name = Text(object, "name");
  control.left = Number(object, "left");
  control.top = Number(object, "top");
  control.width = Number(object, "width");
  control.height = Number(object, "height");
  control.caption = Text(object, "caption");
  // -1 keeps a missing tab order distinct from 0, which is a valid position.
  control.tab_order = Number(object, "tabOrder", -1);
  control.on_click = Text(object, "onClick");
  control.col_count = Number(object, "colCount");
  control.row_count = Number(object, "rowCount");
  return control;
}

QByteArray ReadResource(const std::string& class_name) {
  // The class name is part of the resource path: "TForm1" is read from ":/forms/TForm1.json".
  QFile resource(QStringLiteral(":/forms/%1.json").arg(QString::fromStdString(class_name)));
  if (!resource.open(QIODevice::ReadOnly)) {
    throw EResNotFound("Form resource " + class_name +
                       " not found. For resourceless forms CreateNew constructor must be used."
                       " See the global variable RequireDerivedFormResource.");
  }
  return resource.readAll();
}

}  // namespace

FormLayout LoadFormLayout(const std::string& class_name) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(ReadResource(class_name), &error);
  // A top-level array parses without error, so the object test is needed as well.
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    throw Exception("Stored layout of " + class_name +
                    " is unreadable: " + error.errorString().toStdString());
  }
  const QJsonObject root = document.object();
  FormLayout form;
  form.name = Text(root, "name");
  form.left = Number(root, "left");
  form.top = Number(root, "top");
  form.width = Number(root, "width");
  form.height = Number(root, "height");
  form.caption = Text(root, "caption");
  // Array order is kept, because it is the creation order. Without a "controls" array the form
  // simply has no controls, and an entry that is not an object becomes a control with default
  // values.
  for (const auto& control : root.value(QLatin1String("controls")).toArray()) {
    form.controls.push_back(ReadControl(control.toObject()));
  }
  return form;
}

}  // namespace mf
