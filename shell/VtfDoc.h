#pragma once
// The framework's document: the title keeps no document data.

class CVtfDoc {};
