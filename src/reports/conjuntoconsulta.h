#pragma once
// A data module dataset handed to a report: the rows it holds now, copied,
// so that the report keeps them whatever happens to the dataset later.
#include "platform/report/conjuntodados.h"

#include <memory>

class TModeloConsulta;

std::shared_ptr<const TConjuntoDados> ConjuntoDaConsulta(const TModeloConsulta& consulta);
