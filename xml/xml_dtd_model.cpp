/*
 * Keeps entities and attribute defaults in maps keyed by name, where the first declaration wins
 * and later ones are ignored.
 */
#include "xml/xml_dtd_model.h"

namespace mf {

// The entity is moved into the map, which the check does not see through try_emplace.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool XmlDtdModel::AddEntity(XmlEntity entity) {
  // Separate maps let "%a;" and "&a;" name different entities.
  EntityMap& map = entity.parameter ? parameter_ : general_;
  // The key is copied first because the entity, name included, is moved in the same call.
  std::string key = entity.name;
  return map.try_emplace(std::move(key), std::move(entity)).second;
}

// The pointer stays valid while further entities are added, as map nodes do not move.
XmlEntity* XmlDtdModel::FindEntity(std::string_view name, bool parameter) {
  EntityMap& map = parameter ? parameter_ : general_;
  auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

void XmlDtdModel::AddAttribute(std::string_view element,
                               const XmlAttributeDeclaration& declaration) {
  auto found = attributes_.find(element);
  if (found == attributes_.end()) found = attributes_.try_emplace(std::string(element)).first;
  // The name is recorded even without a default. After "a CDATA #IMPLIED", a later "a CDATA 'x'"
  // for the same element therefore adds no default.
  if (found->second.names.emplace(declaration.name.View()).second && declaration.has_default) {
    found->second.defaults.push_back(declaration);
    has_defaults_ = true;
  }
}

const std::vector<XmlAttributeDeclaration>* XmlDtdModel::AttributeDefaults(
    std::string_view element) const {
  auto found = attributes_.find(element);
  return found == attributes_.end() || found->second.defaults.empty() ? nullptr
                                                                      : &found->second.defaults;
}

}  // namespace mf
