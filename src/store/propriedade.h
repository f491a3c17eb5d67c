#pragma once
// Getter/setter pairs of stored objects: "Pega<Nome>" answers the field,
// "Ajusta<Nome>" stores it and marks the object modified only when the
// value differs. For use inside classes derived from TObjetoPersistente.
#define PROPRIEDADE(Tipo, Nome, campo)                                                                       \
    Tipo Pega##Nome() const { return campo; }                                                                \
    void Ajusta##Nome(const Tipo& valor) { Muda(campo, valor); }
