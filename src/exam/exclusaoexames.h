#pragma once
// Deleting a patient deletes its exams of every kind, each through its own
// class so its children go too. Called once at start (and by tests).
void RegistraExclusaoDeExames();
