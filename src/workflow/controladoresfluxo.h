#pragma once
// Registers the exam workflow's controllers with the application context
// (patients and exams, then the exam controller, in their places). Called
// once at start, before the context is made.
void RegistraControladoresFluxo();
