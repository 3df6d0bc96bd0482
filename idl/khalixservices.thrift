// What the home shell may ask of the suite's editors.

namespace cpp qlx.khalix

service khalixservices {
    /** `method` names what to do with a store resource; `data` is a JSON object in Base64. */
    map<string, string> applyBexilResource(1: string method, 2: string data)
}
